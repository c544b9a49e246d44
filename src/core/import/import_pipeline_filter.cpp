/*
 * Turns decoded code-page bytes into the letter stream and the line index of an imported text.
 * BuildLetterCodes numbers the mapped characters; ImportFilter classifies every byte value once,
 * then Feed walks the blocks it is given while keeping word, line and skip state across calls.
 * EndLine appends a line's letters when the line meets the minimums and always adds an index
 * entry. Finish closes the last line. Callers empty Letters() and LineEntries() between Feed
 * calls.
 */
#include "import/import_pipeline_filter.h"

#include "import/imported_files.h"

namespace tavlon {

// Codes are given in increasing byte order, e.g. the lowest mapped byte gets 0 and the next 1; k &
// 0xFF keeps the index inside the table.
LetterCodes BuildLetterCodes(const LanguageDefinition::Table& charMap) {
    LetterCodes codes;
    int k = 0;
    for (int c = 0; c < 256; ++c) {
        const std::uint8_t t = charMap[c];
        if (t == 0)
            continue;
        codes.codeOfChar[t] = static_cast<std::uint8_t>(k);
        codes.codeChars[k & 0xFF] = t;
        ++k;
    }
    return codes;
}

ImportFilter::ImportFilter(const LanguageDefinition::Table& charMap, const FilterSettings& settings)
    : codes_(BuildLetterCodes(charMap)), settings_(settings) {
    // Mapping to a letter wins over being a mark; the skip characters and then the line breaks
    // assigned below override both.
    for (int b = 0; b < 256; ++b) {
        if (charMap[b] != 0) {
            kind_[b] = kLetter;
            code_[b] = codes_.codeOfChar[charMap[b]] & kLetterCodeMask;
        } else if (settings_.markBytes[b]) {
            kind_[b] = kMark;
        }
    }
    // A byte 0 in the source is an ordinary separator: the skip set is a list of characters
    // typed by the user, and its terminator is not one of them.
    for (const char c : settings_.skipChars)
        if (c != 0)
            kind_[static_cast<std::uint8_t>(c)] = kSkip;
    kind_['\r'] = kLineBreak;
    kind_['\n'] = kLineBreak;
}

void ImportFilter::EndLine() {
    // A dropped line still gets an entry, so the index keeps one entry per line, with the letter
    // count written so far and the source position reached.
    const bool keep = lineWords_ >= settings_.minWords && lineLetters_ >= settings_.minLetters;
    if (keep) {
        dat_.append(reinterpret_cast<const char*>(line_.data()), lineLetters_);
        written_ += lineLetters_;
    }
    AppendLineEntry(idx_, {static_cast<std::uint32_t>(written_), static_cast<std::uint32_t>(pos_)});
    lineLetters_ = 0;
    lineWords_ = 0;
}

bool ImportFilter::Feed(std::string_view bytes) {
    if (stopped_)
        return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t at = 0; at < n; ++at, ++pos_) {
        const std::uint8_t b = p[at];
        const std::uint8_t kind = kind_[b];
        // Marks are passed over entirely, so they neither end a word nor start one.
        if (kind == kMark)
            continue;
        // A line break ends skipping; the line itself only ends at the next byte that is not
        // skipped, so runs of breaks produce a single EndLine.
        if (kind == kLineBreak) {
            pendingBreak_ = true;
            wordStart_ = true;
            skipping_ = false;
            continue;
        }
        if (skipping_)
            continue;
        if (kind == kSkip) {
            skipping_ = true;
            continue;
        }
        if (pendingBreak_) {
            EndLine();
            pendingBreak_ = false;
        }
        if (kind == kSeparator) {
            wordStart_ = true;
            continue;
        }
        std::uint8_t code = code_[b];
        if (wordStart_) {
            ++lineWords_;
            code |= kWordStartBit;
            wordStart_ = false;
        }
        line_[lineLetters_++] = code;
        ++taken_;
        // With limit 0 this never matches, because taken_ is at least 1 here.
        if (taken_ == settings_.limit) {
            stopped_ = true; // the position stays on this letter
            return false;
        }
        if (lineLetters_ == kMaxLineLetters)
            pendingBreak_ = true; // the next letter starts a new line, in the same word
    }
    return true;
}

std::uint64_t ImportFilter::KeptAtLeast() const {
    // Counts the open line only when it already meets both minimums, so the result can grow but
    // never falls.
    const bool lineKept = lineWords_ >= settings_.minWords && lineLetters_ >= settings_.minLetters;
    return written_ + (lineKept ? static_cast<std::uint64_t>(lineLetters_) : 0);
}

void ImportFilter::Finish() {
    // A line without letters gets neither letters nor an entry.
    if (lineLetters_ > 0)
        EndLine();
}

} // namespace tavlon
