// The protected form of the passwords in page file D. Each value is sealed with AES-256-GCM
// under a random key kept in the user's config folder (never in the program, never in the
// archive), and tagged with the key's id, so an archive sealed on another machine is told
// apart from a damaged one. Stored form: "~pw1~" and hex of key id (4), nonce (12), sealed
// text and tag (16). A stored value without the prefix is a plain password.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace profiles {

class PasswordVault {
  public:
    // key_file: where the key is kept; created (mode 0600) the first time a password is sealed.
    // A key file that group or others may read or write is never used (as ssh treats its keys).
    explicit PasswordVault(std::filesystem::path key_file);
    ~PasswordVault();
    PasswordVault(const PasswordVault&) = delete;
    PasswordVault& operator=(const PasswordVault&) = delete;

    // $XDG_CONFIG_HOME/talvexio/profile.key, or ~/.config/talvexio/profile.key.
    static std::filesystem::path DefaultKeyFile();

    const std::filesystem::path& key_file() const { return key_file_; }

    // The stored form of a password; "" stays "". False with the user's message (naming the key
    // file) when no key can be had.
    bool Protect(std::string_view password, std::string* stored, std::string* error);

    enum class Opened {
        Plain,        // not in the protected form: the value is the password
        Opened,       // the password of a value sealed with this machine's key
        OtherKey,     // sealed with a key this machine does not have
        Damaged,      // sealed with this machine's key, but altered or cut
        KeyUnusable,  // this machine's key file is there but cannot be used (open to others,
                      // damaged, unreadable): *key_problem says which
    };
    Opened Unprotect(std::string_view stored, std::string* password,
                     std::string* key_problem = nullptr) const;

    static bool IsProtected(std::string_view stored);

  private:
    using Key = std::array<unsigned char, 32>;
    enum class KeyState { Ok, Missing, Unusable };
    // The key from its file; with create, a new one is made when the file is missing. The
    // user's message in *error otherwise.
    KeyState loadKey(bool create, std::string* error) const;

    std::filesystem::path key_file_;
    mutable std::optional<Key> key_;
};

}  // namespace profiles
