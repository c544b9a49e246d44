#pragma once
// Little-endian reading and writing of the program's binary files. Every read checks the
// bytes that remain, so a truncated or damaged file can never make a reader run past its end
// or size an allocation by a number it read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tavlon {

std::uint32_t LoadU32LE(const std::uint8_t* p);
void StoreU32LE(std::uint8_t* p, std::uint32_t value);

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    explicit ByteReader(std::string_view data)
        : data_(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()) {}

    bool ReadU8(std::uint8_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadI32(std::int32_t& value);
    // Copies exactly n bytes, or fails without consuming anything.
    bool ReadBytes(std::size_t n, void* out);
    bool ReadBytes(std::size_t n, std::string& out);
    // A string stored as a 32-bit length and then its bytes, without a terminator. Fails when
    // the length is larger than what remains (or than maxLength).
    bool ReadString(std::string& out, std::size_t maxLength = SIZE_MAX);
    bool Skip(std::size_t n);

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ == data_.size(); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

class ByteWriter {
public:
    void WriteU8(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void WriteU32(std::uint32_t value);
    void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteBytes(const void* data, std::size_t n);
    void WriteBytes(std::string_view bytes) { out_.append(bytes); }
    // 32-bit length, then the bytes.
    void WriteString(std::string_view bytes);

    const std::string& Data() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// Reads a whole file into memory. Fails (with a message naming the file) when it cannot be
// opened or read, or is larger than maxBytes.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out,
                   std::string* error = nullptr, std::uintmax_t maxBytes = std::uintmax_t(1) << 31);

} // namespace tavlon
