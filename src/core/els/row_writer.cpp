#include "els/row_writer.h"

#include "base/count_text.h"
#include "base/json_text.h"
#include "els/result_row.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavlon {

namespace {

// The buffer goes to the stream once it holds this much.
constexpr std::size_t kDrainAt = 1 << 16;

void PutUnsigned(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto done = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, done.ptr);
}

void PutInt(std::string& out, int value) {
    char digits[16];
    const auto done = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, done.ptr);
}

// "%.2f (%d x %d)" of the proximity, width and height, with a '.' whatever the locale, as the
// result list writes it.
void FormatProximity(std::string& out, int width, int height) {
    const double w = width;
    const double h = height;
    char digits[64];
    const auto done = std::to_chars(digits, digits + sizeof digits, std::sqrt(w * w + h * h),
                                    std::chars_format::fixed, 2);
    out.assign(digits, done.ptr);
    out += " (";
    PutInt(out, width);
    out += " x ";
    PutInt(out, height);
    out += ')';
}

// Each occurrence's skip, "-" when reversed, joined by ",".
void PutSkips(std::string& out, const ElsResult& r) {
    for (std::size_t i = 0; i < r.occurrences.size(); ++i) {
        if (i > 0)
            out += ',';
        if (r.occurrences[i].reversed)
            out += '-';
        PutUnsigned(out, r.occurrences[i].skip);
    }
}

} // namespace

ElsRowWriter::ElsRowWriter(std::ostream& out, Format format, const ResultTable& head)
    : out_(out), format_(format) {
    if (format_ != Format::kCsv && format_ != Format::kHtml)
        return;
    ResultTable table = head;
    if (table.columns.empty())
        table.columns.assign(kElsResultColumns.begin(), kElsResultColumns.end());
    table_ = std::make_unique<TableWriter>(
        out_, format_ == Format::kCsv ? TableFormat::kCsv : TableFormat::kHtml, table);
    cells_.resize(4);
}

void ElsRowWriter::Write(const ElsResult& result) {
    if (table_) {
        // The row's four cells as the rows format writes them.
        WriteRow(result);
        std::size_t cell = 0;
        std::size_t from = 0;
        for (std::size_t i = 0; i < buffer_.size() && cell < cells_.size(); ++i)
            if (buffer_[i] == '\t' || buffer_[i] == '\n') {
                cells_[cell++].assign(buffer_, from, i - from);
                from = i + 1;
            }
        buffer_.clear();
        table_->Row(cells_);
        ++rows_;
        return;
    }
    if (buffer_.capacity() < kDrainAt)
        buffer_.reserve(kDrainAt + 1024);
    if (format_ == Format::kJson)
        WriteJson(result);
    else
        WriteRow(result);
    ++rows_;
    if (buffer_.size() >= kDrainAt)
        Drain();
}

const std::string& ElsRowWriter::ProximityOf(const ElsResult& r) {
    // Every result of a one-word search has the same rectangle: its text is made once.
    if (proximity_.empty() || r.width != proximityWidth_ || r.height != proximityHeight_) {
        FormatProximity(proximity_, r.width, r.height);
        proximityWidth_ = r.width;
        proximityHeight_ = r.height;
    }
    return proximity_;
}

void ElsRowWriter::PutProximity(const ElsResult& r) {
    buffer_ += ProximityOf(r);
}

void ElsRowWriter::WriteRow(const ElsResult& r) {
    const std::string& proximity = ProximityOf(r);
    // A row is put together in one piece and appended at once: an append per field cost more
    // than the rest of the row when millions of them are written. Rows too long for the piece
    // (many words) go field by field.
    char row[256];
    if (r.location.size() + proximity.size() + 16 + 12 * (r.occurrences.size() + 1) > sizeof row) {
        buffer_ += r.location;
        buffer_ += '\t';
        buffer_ += proximity;
        buffer_ += '\t';
        PutInt(buffer_, r.rowWidth);
        buffer_ += '\t';
        PutSkips(buffer_, r);
        buffer_ += '\n';
        return;
    }
    char* p = std::copy(r.location.begin(), r.location.end(), row);
    *p++ = '\t';
    p = std::copy(proximity.begin(), proximity.end(), p);
    *p++ = '\t';
    p = std::to_chars(p, row + sizeof row, r.rowWidth).ptr;
    *p++ = '\t';
    for (std::size_t i = 0; i < r.occurrences.size(); ++i) {
        if (i > 0)
            *p++ = ',';
        if (r.occurrences[i].reversed)
            *p++ = '-';
        p = std::to_chars(p, row + sizeof row, r.occurrences[i].skip).ptr;
    }
    *p++ = '\n';
    buffer_.append(row, static_cast<std::size_t>(p - row));
}

void ElsRowWriter::WriteJson(const ElsResult& r) {
    buffer_ += rows_ ? ",\n {\"location\": " : "[\n {\"location\": ";
    AppendJsonString(buffer_, r.location);
    buffer_ += ", \"proximity\": \"";
    PutProximity(r);
    buffer_ += "\", \"line\": ";
    PutInt(buffer_, r.rowWidth);
    buffer_ += ", \"skips\": \"";
    PutSkips(buffer_, r);
    buffer_ += "\", \"width\": ";
    PutInt(buffer_, r.width);
    buffer_ += ", \"height\": ";
    PutInt(buffer_, r.height);
    buffer_ += ", \"topLeft\": ";
    PutUnsigned(buffer_, r.topLeft);
    buffer_ += ", \"occurrences\": [";
    for (std::size_t k = 0; k < r.occurrences.size(); ++k) {
        const Occurrence& o = r.occurrences[k];
        buffer_ += k ? ", {\"start\": " : "{\"start\": ";
        PutUnsigned(buffer_, o.start);
        buffer_ += ", \"skip\": ";
        PutUnsigned(buffer_, o.skip);
        buffer_ += ", \"reversed\": ";
        PutUnsigned(buffer_, o.reversed);
        buffer_ += ", \"length\": ";
        PutUnsigned(buffer_, o.length);
        buffer_ += '}';
    }
    buffer_ += "]}";
}

void ElsRowWriter::Finish(const std::vector<std::string>& after) {
    if (finished_)
        return;
    finished_ = true;
    if (table_) {
        // A page says how many rows it holds, which is known only now.
        std::vector<std::string> lines = {CountOf(rows_, "result")};
        lines.insert(lines.end(), after.begin(), after.end());
        table_->Finish(lines);
        return;
    }
    if (format_ == Format::kJson)
        buffer_ += rows_ ? "\n]\n" : "[]\n";
    Drain();
}

void ElsRowWriter::Drain() {
    if (!buffer_.empty())
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

} // namespace tavlon
