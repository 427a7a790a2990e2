#pragma once
// Whether bytes are a sequence of whole, plain AMF0 values: numbers, booleans, strings (short
// and long), objects and ECMA arrays closed by their end marker, strict arrays, dates, null and
// undefined, nested at most kMaxDepth deep, with nothing left over. The RTMP library's AMF
// decoder keeps (and leaks) what it decoded before a fault, reads array headers past a short
// buffer and recurses without a bound, so only bytes that pass this check are handed to it.
#include <cstddef>
#include <cstdint>

constexpr int kAmfMaxDepth = 32;

bool isPlainAmf0(const std::uint8_t* data, std::size_t size);
