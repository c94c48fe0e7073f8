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
