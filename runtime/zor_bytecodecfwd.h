// The byte codec's reader and writer (runtime/zor_bytecodec.h), declared only: for a header
// that names them in a signature or holds a reference, so it does not pull in the codec. A
// source that reads or writes through them includes runtime/zor_bytecodec.h.
#pragma once

#include <bit>

template <std::endian Order>
class SByteReaderOf;
template <std::endian Order>
class SByteWriterOf;

using SByteReader = SByteReaderOf<std::endian::little>;
using SByteWriter = SByteWriterOf<std::endian::little>;
using SNetByteReader = SByteReaderOf<std::endian::big>;
using SNetByteWriter = SByteWriterOf<std::endian::big>;
