// Rendered journal lines kept back to back in one buffer: a million short lines cost their
// text and one offset each, not a string object each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

class JournalLines {
  public:
    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](size_t i) const {
        const size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    void add(std::string_view line) {
        text_.append(line);
        ends_.push_back(text_.size());
    }
    void clear() {
        text_.clear();
        ends_.clear();
    }
    void reserve(size_t lines, size_t bytes) {
        ends_.reserve(lines);
        text_.reserve(bytes);
    }
    // Bytes held, capacity included.
    size_t memoryBytes() const { return text_.capacity() + ends_.capacity() * sizeof(size_t); }

    // For the renderer: a line is appended to text() and closed with endLine().
    std::string& text() { return text_; }
    void endLine() { ends_.push_back(text_.size()); }

  private:
    std::string text_;
    std::vector<size_t> ends_;
};

}  // namespace reports
