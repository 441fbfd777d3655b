// Where the journal and fiscal-memory readers put their tables: one row at a time, cells in
// column order, as window text (UTF-8). The reports page pours the rows into its report grid;
// tests and benchmarks collect them.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <utility>

namespace reports {

using Cells = std::span<const std::string_view>;

class RowSink {
  public:
    virtual ~RowSink() = default;
    // The cells are valid only during the call.
    virtual void row(Cells cells) = 0;
};

// A sink made of a callable.
class RowFn : public RowSink {
  public:
    explicit RowFn(std::function<void(Cells)> fn) : fn_(std::move(fn)) {}
    void row(Cells cells) override { fn_(cells); }

  private:
    std::function<void(Cells)> fn_;
};

}  // namespace reports
