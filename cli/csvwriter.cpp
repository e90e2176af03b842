#include "csvwriter.h"

namespace k52::screen {
namespace {

bool needsQuotes(std::string_view text) {
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\n' || c == '\r') {
            return true;
        }
    }
    return false;
}

} // namespace

CsvWriter::CsvWriter(ByteSink& sink, std::size_t bufferSize) : sink_(sink), flushAt_(bufferSize) {
    buffer_.reserve(bufferSize + 4096);
}

void CsvWriter::field(std::string_view text) {
    if (!atRecordStart_) {
        buffer_.push_back(',');
    }
    atRecordStart_ = false;
    if (!needsQuotes(text)) {
        buffer_.append(text);
        return;
    }
    buffer_.push_back('"');
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        buffer_.append(text.substr(0, quote + 1));
        buffer_.push_back('"');
        text.remove_prefix(quote + 1);
    }
    buffer_.append(text);
    buffer_.push_back('"');
}

void CsvWriter::endRecord() {
    buffer_.push_back('\n');
    atRecordStart_ = true;
    if (buffer_.size() >= flushAt_) {
        flush();
    }
}

bool CsvWriter::flush() {
    if (ok_ && !buffer_.empty()) {
        ok_ = sink_.write(buffer_);
    }
    buffer_.clear();
    return ok_;
}

} // namespace k52::screen
