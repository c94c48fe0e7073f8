/*
 * Runs each fuzzer input through the CSV import check, host messages cleared.
 */
#include "fuzztargets.h"
#include "fuzzhost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietHost();
    return FuzzCsvImport(data, size);
}
