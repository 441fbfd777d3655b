// Little-endian fields taken one after the other from a byte image (a report file, a goods
// record file, a fiscal-memory record, a journal dump). Every read is checked against the end
// of the image: a read that does not fit throws ByteReader::Truncated and moves nothing, so a
// short file can never be read past its end. Readers that want to show what is whole test
// remaining() first, or take what is left with rest().
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ecr {

class ByteReader {
  public:
    // Thrown by a read that needs more bytes than remain.
    class Truncated : public std::out_of_range {
      public:
        Truncated(std::size_t at, std::size_t wanted, std::size_t size)
            : std::out_of_range("read of " + std::to_string(wanted) + " bytes at offset " +
                                std::to_string(at) + " past the end of " + std::to_string(size) +
                                " bytes"),
              at_(at),
              wanted_(wanted) {}
        std::size_t at() const { return at_; }
        std::size_t wanted() const { return wanted_; }

      private:
        std::size_t at_, wanted_;
    };

    ByteReader() = default;
    // The reader keeps a view: the bytes must outlive it.
    explicit ByteReader(std::string_view bytes) : data_(bytes) {}

    std::size_t size() const { return data_.size(); }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    bool canRead(std::size_t n) const { return n <= remaining(); }

    // Moves to an absolute offset; the end itself is a valid place.
    void seek(std::size_t offset) {
        if (offset > data_.size()) throw Truncated(offset, 0, data_.size());
        pos_ = offset;
    }
    void skip(std::size_t n) { take(n); }

    std::string_view bytes(std::size_t n) { return take(n); }
    // Up to n bytes: all that remain when fewer do (a short last record).
    std::string_view rest(std::size_t n) { return take(n < remaining() ? n : remaining()); }
    // The next n bytes as a reader of their own (one record of a file).
    ByteReader sub(std::size_t n) { return ByteReader(take(n)); }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)[0]); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(le(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(le(4)); }
    std::int32_t i32() { return static_cast<std::int32_t>(le(4)); }
    std::int64_t i64() { return static_cast<std::int64_t>(le(8)); }

  private:
    std::string_view take(std::size_t n) {
        if (!canRead(n)) throw Truncated(pos_, n, data_.size());
        std::string_view out = data_.substr(pos_, n);
        pos_ += n;
        return out;
    }
    std::uint64_t le(std::size_t n) {
        const std::string_view b = take(n);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= std::uint64_t{static_cast<unsigned char>(b[i])} << (8 * i);
        return v;
    }

    std::string_view data_;
    std::size_t pos_ = 0;
};

}  // namespace ecr
