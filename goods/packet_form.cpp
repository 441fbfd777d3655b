/*
 * Tells the packet form from a file's first bytes, so that CheckPacketFile can refuse a binary
 * packet after reading no more than 64 of them.
 */
#include "packet_form.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "goods_file_io.h"
#include "goods_file_text.h"
#include "window_messages.h"

namespace goods::files {

// The binary signature must stand at the very start; the UTF-8 mark and blanks are skipped only in
// the search for "<".
PacketForm DetectPacketForm(std::string_view head) {
    if (head.substr(0, 4) == "\x96\x19\xE0\xBD") return PacketForm::Binary;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    while (!head.empty() && (head.front() == ' ' || head.front() == '\t' || head.front() == '\r' ||
                             head.front() == '\n'))
        head.remove_prefix(1);
    return !head.empty() && head.front() == '<' ? PacketForm::Xml : PacketForm::Other;
}

bool CheckPacketFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Copied at once, before a later call can change errno; 0 is reported as ENOENT.
        const int err = errno;
        if (error)
            *error = Format(texts::WText(texts::WMsg::GfReadError),
                            {path.string(), std::strerror(err ? err : ENOENT)});
        return false;
    }
    char head[64];
    in.read(head, sizeof head);
    // A shorter file makes read() fail, but gcount() still gives the bytes that arrived.
    const std::string_view got(head, static_cast<std::size_t>(in.gcount()));
    if (DetectPacketForm(got) != PacketForm::Binary) return true;
    if (error) *error = Format(texts::WText(texts::WMsg::GfBinaryPacket), {ShownName(path)});
    return false;
}

}  // namespace goods::files
