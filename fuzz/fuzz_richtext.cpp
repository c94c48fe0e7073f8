/*
 * Runs each fuzzer input through the rich-text checks, host messages cleared.
 */
#include "fuzzhost.h"
#include "fuzztargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietHost();
    return FuzzRichText(data, size);
}
