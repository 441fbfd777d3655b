// The simulated register's state and its command dispatch.
//
// Command families live in their own files (reg_*.cpp): each registers its handlers with on(),
// keeps its data in a struct of its own reached through state<T>(), and registers how that data is
// saved and loaded with persist(). families.cpp lists them all.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "sim_bytes.h"
#include "sim_packets.h"
#include "sim_state_file.h"

namespace sim {

class Register {
  public:
    using Handler = std::function<Answer(Register&, const Bytes& payload)>;
    using SaveFn = std::function<void(Register&, StateSection&)>;
    // Called for every persisted section on load; absent sections come as an empty section, so a
    // loader resets what the file does not name and a loaded register is fully known.
    using LoadFn = std::function<void(Register&, const StateSection&)>;

    Register() = default;
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;

    // prefix: the two-character command code, or a longer start of the payload (for instance the
    // code and a table number, see key()). The longest registered prefix of a payload wins.
    void on(std::string_view prefix, Handler handler);
    // code followed by a 32-bit little-endian number: the usual key for one table of a command.
    static std::string key(std::string_view code, std::int32_t number);

    // Thread-safe. Unknown codes are refused with code 3, a known code in a form nobody handles
    // with code 2.
    Answer handle(const Bytes& payload);

    // A family's own state, created on first use. Handlers run under the register's lock; code
    // outside a handler reaches the state through locked().
    template <class T>
    T& state() {
        std::lock_guard lock(mutex_);
        auto& slot = store_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    template <class F>
    decltype(auto) locked(F&& f) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(*this);
    }

    void persist(std::string section, SaveFn save, LoadFn load);

    std::string saveText();
    // All or nothing: on an error (std::runtime_error) the state stays as it was.
    void loadText(std::string_view text);
    void saveFile(const std::string& path);  // written to a temporary file, then renamed
    void loadFile(const std::string& path);

  private:
    struct Persisted {
        std::string section;
        SaveFn save;
        LoadFn load;
    };

    void applySections(const std::vector<StateSection>& sections);

    std::recursive_mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::size_t longestPrefix_ = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> store_;
    std::vector<Persisted> persisted_;
};

}  // namespace sim
