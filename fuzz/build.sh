#!/bin/sh
# Builds the data file fuzzer with libFuzzer and the address and undefined-behaviour sanitizers,
# straight from the sources it needs (it is not part of the CMake build).
# Usage: fuzz/build.sh [output]   then   <output> -max_total_time=600 fuzz/corpus
set -e
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../src"
out=${1:-"$here/fuzz_data_file"}
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" $(pkg-config --cflags Qt6Core) \
  "$here/FuzzDataFile.cpp" \
  "$src/platform/DateTime.cpp" "$src/platform/DateTimeParser.cpp" "$src/platform/DateTimeText.cpp" \
  "$src/platform/FloatParser.cpp" "$src/platform/FloatText.cpp" "$src/platform/FormatSettings.cpp" \
  "$src/platform/TextCodec.cpp" "$src/samples/DataFileReader.cpp" "$src/samples/DataFileWriter.cpp" \
  $(pkg-config --libs Qt6Core) -o "$out"
echo "built $out"
