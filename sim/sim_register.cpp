/*
 * Sends each payload to the handler with the longest matching prefix, and turns the families'
 * state into text and back through the callbacks given to persist(). One mutex guards the
 * handlers, the sections and the state; it is recursive because loadText calls saveText, and
 * handlers may call state(), while it is held. Loading goes from loadFile to loadText to
 * applySections, and file access itself happens outside the lock.
 */
#include "sim_register.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sim {

void Register::on(std::string_view prefix, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[std::string(prefix)] = std::move(handler);
    longestPrefix_ = std::max(longestPrefix_, prefix.size());
}

std::string Register::key(std::string_view code, std::int32_t number) {
    Bytes b = toBytes(code);
    appendI32(b, number);
    return toString(b);
}

Answer Register::handle(const Bytes& payload) {
    std::lock_guard lock(mutex_);
    const std::string p = toString(payload);
    // Tried from long to short: with prefixes of 2 and 6 bytes registered, a 10-byte payload is
    // looked up at 6, 5, 4, 3 and 2 bytes.
    for (std::size_t len = std::min(p.size(), longestPrefix_); len > 0; --len) {
        const auto it = handlers_.find(p.substr(0, len));
        if (it != handlers_.end()) return it->second(*this, payload);
    }
    if (p.size() >= 2) {
        const auto code = p.substr(0, 2);
        // The map is sorted, so if a key begins with these two bytes, lower_bound lands on one.
        const auto it = handlers_.lower_bound(code);
        if (it != handlers_.end() && it->first.compare(0, 2, code) == 0)
            return Answer::nak(code::kCannotProcess);
    }
    return Answer::nak(code::kNoCommand);
}

void Register::persist(std::string section, SaveFn save, LoadFn load) {
    std::lock_guard lock(mutex_);
    for (const auto& p : persisted_)
        if (p.section == section) throw std::logic_error("section saved twice: " + section);
    persisted_.push_back({std::move(section), std::move(save), std::move(load)});
}

std::string Register::saveText() {
    std::lock_guard lock(mutex_);
    std::vector<StateSection> sections;
    for (const auto& p : persisted_) {
        StateSection s;
        s.name = p.section;
        p.save(*this, s);
        sections.push_back(std::move(s));
    }
    return formatState(sections);
}

void Register::applySections(const std::vector<StateSection>& sections) {
    // Checked before the first loader runs, so an unknown name leaves the state untouched.
    for (const auto& s : sections) {
        bool known = false;
        for (const auto& p : persisted_) known = known || p.section == s.name;
        if (!known) throw std::runtime_error("unknown section [" + s.name + "]");
    }
    // Loaders run in the order of the persist() calls, whatever the order in the text.
    for (const auto& p : persisted_) {
        StateSection empty;
        empty.name = p.section;
        const StateSection* found = &empty;
        for (const auto& s : sections)
            if (s.name == p.section) found = &s;
        p.load(*this, *found);
    }
}

void Register::loadText(std::string_view text) {
    std::lock_guard lock(mutex_);
    const auto sections = parseState(text);
    // Loaders change their state as they go; keep a copy to put back if a later one fails.
    const auto before = parseState(saveText());
    try {
        applySections(sections);
    } catch (...) {
        applySections(before);
        throw;
    }
}

void Register::saveFile(const std::string& path) {
    const std::string text = saveText();
    // Beside the target, so the rename stays within one file system.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Forces out buffered bytes, so a failed write shows in the stream before the rename
        // replaces the old file.
        out.flush();
        if (!out) {
            std::remove(tmp.c_str());
            throw std::runtime_error("cannot write " + tmp);
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw std::runtime_error("cannot replace " + path);
    }
}

void Register::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        loadText(text.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace sim
