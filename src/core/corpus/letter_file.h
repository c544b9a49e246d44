#pragma once
// Random-access reader over one letter stream (.dat) or source text (.org). It reads through
// a window of windowSize bytes that always begins at the offset that missed it, so reading
// forwards costs one refill per window and reading backwards refills on every step. Not for
// use by two threads: each worker opens its own.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace tavlon {

class LetterFile {
public:
    static constexpr std::uint32_t kDefaultWindowSize = 32768;
    static constexpr std::uint32_t kElsWindowSize = 184320;

    LetterFile() = default;
    ~LetterFile() { Close(); }
    LetterFile(const LetterFile&) = delete;
    LetterFile& operator=(const LetterFile&) = delete;

    // Opens path (closing any open file first). False when the path is empty or the file
    // cannot be opened; the reader is then closed: Length() is 0 and ByteAt() returns 0.
    [[nodiscard]] bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    std::uint32_t Length() const { return length_; }
    const std::string& Path() const { return path_; }

    // Takes effect only while closed: returns false and changes nothing when a file is open.
    bool SetWindowSize(std::uint32_t size);
    std::uint32_t WindowSize() const { return windowSize_; }
    std::uint32_t WindowStart() const { return windowStart_; }

    // The raw byte at offset; 0 past the end of the file.
    std::uint8_t ByteAt(std::uint32_t offset);

    // The drawable character at offset: through the letter map of an imported text, else the
    // byte or-ed with 0xC0 (the Hebrew letter of a Tanach.dat byte).
    std::uint8_t LetterAt(std::uint32_t offset) {
        const std::uint8_t b = ByteAt(offset);
        return hasLetterMap ? letterMap[b & letterMask] : static_cast<std::uint8_t>(b | letterOr);
    }

    std::uint8_t letterMask = 0x7F;
    std::uint8_t letterOr = 0xC0;
    bool hasLetterMap = false;
    std::array<std::uint8_t, 256> letterMap{};

private:
    std::uint32_t windowSize_ = kDefaultWindowSize;
    std::uint32_t windowStart_ = 0;
    std::unique_ptr<std::uint8_t[]> window_;
    std::uint32_t windowFill_ = 0; // bytes actually read into the window
    std::uint32_t length_ = 0;
    std::FILE* file_ = nullptr;
    std::string path_;
    bool windowStale_ = true;
};

} // namespace tavlon
