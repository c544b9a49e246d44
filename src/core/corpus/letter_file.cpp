/*
 * Implements the windowed reader. Open checks that the size fits 32-bit offsets, allocates the
 * window and opens the file unbuffered; ByteAt serves each byte from the window or refills it
 * starting at the offset that missed.
 */
#include "corpus/letter_file.h"

#include <new>
#include <system_error>

namespace tavlon {

bool LetterFile::Open(const std::filesystem::path& path) {
    // Closing first leaves the reader closed on every failed return below.
    Close();
    if (path.empty())
        return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Offsets are 32-bit throughout the program's files.
    if (ec || size > 0xFFFFFFFFull)
        return false;
    // The window is allocated here at windowSize_, which is why SetWindowSize refuses while a file
    // is open.
    window_.reset(new (std::nothrow) std::uint8_t[windowSize_]);
    if (!window_)
        return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        window_.reset();
        return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0); // the window is the only buffer
    length_ = static_cast<std::uint32_t>(size);
    path_ = path.string();
    windowStale_ = true;
    windowStart_ = 0;
    windowFill_ = 0;
    return true;
}

void LetterFile::Close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    window_.reset();
    path_.clear();
    length_ = 0;
    windowStale_ = true;
    windowFill_ = 0;
}

bool LetterFile::SetWindowSize(std::uint32_t size) {
    if (IsOpen() || size == 0)
        return false;
    windowSize_ = size;
    return true;
}

std::uint8_t LetterFile::ByteAt(std::uint32_t offset) {
    if (!file_ || offset >= length_)
        return 0;
    // Written as a difference so it cannot overflow. Near the end of the file windowFill_ is below
    // windowSize_, and only the bytes actually read count as a hit.
    if (!windowStale_ && offset >= windowStart_ && offset - windowStart_ < windowFill_)
        return window_[offset - windowStart_];
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
        windowStale_ = true;
        return 0;
    }
    windowFill_ = static_cast<std::uint32_t>(std::fread(window_.get(), 1, windowSize_, file_));
    windowStart_ = offset;
    windowStale_ = windowFill_ == 0;
    return windowStale_ ? 0 : window_[0];
}

} // namespace tavlon
