#pragma once
// The fuzzed entry points, shared by the libFuzzer programs and the test that
// replays their seed inputs with the ordinary build.

#include <cstddef>
#include <cstdint>

// Table-file text (UTF-8) into a dataset.
int FuzzTableFile(const uint8_t* data, size_t size);
// Bytes decoded into a where list (one byte picks the kind of each entry), run
// through the rewriting and compilation and evaluated with both row walks,
// which must agree.
int FuzzWhere(const uint8_t* data, size_t size);
// Text as the classic area's RTF: converted by the generator, and read,
// written and read again, which must give the same RTF. The same text as the
// newer area's side file, which must read back as it was written.
int FuzzRichText(const uint8_t* data, size_t size);
// Bytes as a page file from another program: decoded as the editor decodes
// files, read by the JSON reader and, when it takes them, by the component
// reader into a page, its components linked by name as the loader links
// them. The page written and read again must write the same text. Needs a QGuiApplication (components measure their text).
int FuzzPageFile(const uint8_t* data, size_t size);
// Bytes as a CSV file from a spreadsheet: decoded, cut into fields, guessed and
// made a table as the import does. A table the import writes must read back
// as it was written.
int FuzzCsvImport(const uint8_t* data, size_t size);
