/*
 * Reads and writes the program's binary formats as little-endian numbers and length-prefixed
 * strings. ByteReader walks a fixed span with a position that only moves after a check against
 * Remaining(), so a failed read leaves it where it was. ByteWriter only appends to a growing
 * string. ReadWholeFile loads a file after checking its size.
 */
#include "base/binary_io.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace tavlon {

// Each byte is widened before its shift, so byte 0 is the lowest: bytes 01 02 00 00 give 0x0201,
// which is 513.
std::uint32_t LoadU32LE(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void StoreU32LE(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}

bool ByteReader::ReadU8(std::uint8_t& value) {
    if (Remaining() < 1)
        return false;
    value = data_[pos_++];
    return true;
}

bool ByteReader::ReadU32(std::uint32_t& value) {
    if (Remaining() < 4)
        return false;
    value = LoadU32LE(data_.data() + pos_);
    pos_ += 4;
    return true;
}

// The same four bytes taken as two's complement: FF FF FF FF reads as -1.
bool ByteReader::ReadI32(std::int32_t& value) {
    std::uint32_t raw;
    if (!ReadU32(raw))
        return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool ByteReader::ReadBytes(std::size_t n, void* out) {
    if (Remaining() < n)
        return false;
    // Skipping memcpy for a count of zero means out may be null when nothing is copied.
    if (n)
        std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool ByteReader::ReadBytes(std::size_t n, std::string& out) {
    if (Remaining() < n)
        return false;
    out.assign(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return true;
}

bool ByteReader::ReadString(std::string& out, std::size_t maxLength) {
    const std::size_t start = pos_;
    std::uint32_t length;
    if (!ReadU32(length))
        return false;
    // A failure after the length was read moves the position back before the length, so nothing is
    // consumed. For example, a length of 10 with 6 bytes left fails and leaves Position() at
    // start.
    if (length > maxLength || !ReadBytes(length, out)) {
        pos_ = start;
        return false;
    }
    return true;
}

bool ByteReader::Skip(std::size_t n) {
    if (Remaining() < n)
        return false;
    pos_ += n;
    return true;
}

void ByteWriter::WriteU32(std::uint32_t value) {
    std::uint8_t bytes[4];
    StoreU32LE(bytes, value);
    out_.append(reinterpret_cast<const char*>(bytes), 4);
}

void ByteWriter::WriteBytes(const void* data, std::size_t n) {
    out_.append(static_cast<const char*>(data), n);
}

void ByteWriter::WriteString(std::string_view bytes) {
    WriteU32(static_cast<std::uint32_t>(bytes.size()));
    out_.append(bytes);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string* error,
                   std::uintmax_t maxBytes) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = path.string() + ": " + why;
        return false;
    };
    std::error_code ec;
    // The size is known before anything is allocated, so a file over maxBytes is refused without
    // reading it.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return fail(ec.message());
    if (size > maxBytes)
        return fail("file too large");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot open");
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A file that got shorter between the size check and the read comes up short here and fails.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        return fail("read error");
    // out changes only on success; every failure leaves it as it was.
    out = std::move(data);
    return true;
}

} // namespace tavlon
