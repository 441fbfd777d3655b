/*
 * Seals passwords with AES-256-GCM under a key kept in a file of the user, and opens them again.
 * Protect and Unprotect both get the key from loadKey, which reads the file once and keeps the key
 * in memory until the destructor wipes it. Only Protect lets a missing key be made. A sealed
 * password is the prefix followed by hex digits for the key id, the nonce, the encrypted text and
 * the tag, in that order; Unprotect cuts it up by the same lengths and compares the id before it
 * decrypts.
 */
#include "password_vault.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "profile_feedback.h"

namespace profiles {

namespace {

namespace fs = std::filesystem;

// The prefix marks a sealed text and is also covered by the tag. If it were changed, lines already
// saved would no longer be recognised and would come back as plain passwords, hex digits and all.
constexpr std::string_view kPrefix = "~pw1~";
// These lengths fix where each part of a stored password lies, so changing one makes saved
// passwords unreadable.
constexpr size_t kIdLen = 4, kNonceLen = 12, kTagLen = 16;

std::string hex(const unsigned char* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// Takes digits of either case. An odd length or a character that is no hex digit gives false, and
// out may then hold the bytes read so far.
bool unhex(std::string_view s, std::vector<unsigned char>* out) {
    if (s.size() % 2) return false;
    auto val = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out->clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        const int hi = val(s[i]), lo = val(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

// Lets unique_ptr free the cipher context on every way out; OpenSSL accepts null here and clears
// the key material the context holds.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The first bytes of a hash of the key: names the key without giving it away.
std::array<unsigned char, kIdLen> keyId(const unsigned char* key, size_t len) {
    // The fixed text sets this hash apart from any other use of the key. Changing it changes the
    // id, and passwords sealed before would be taken for another machine's.
    std::string data = "talvexio profile key id";
    data.append(reinterpret_cast<const char*>(key), len);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int md_len = 0;
    EVP_Digest(data.data(), data.size(), md, &md_len, EVP_sha256(), nullptr);
    // data holds a copy of the key, so it is wiped as soon as the hash is made.
    OPENSSL_cleanse(data.data(), data.size());
    std::array<unsigned char, kIdLen> id{};
    std::memcpy(id.data(), md, kIdLen);
    return id;
}

std::string reason(int err) {
    return std::strerror(err);
}

}  // namespace

PasswordVault::PasswordVault(std::filesystem::path key_file) : key_file_(std::move(key_file)) {}

// OPENSSL_cleanse is used because a plain memset just before the memory is released may be
// optimised away.
PasswordVault::~PasswordVault() {
    if (key_) OPENSSL_cleanse(key_->data(), key_->size());
}

// A relative XDG_CONFIG_HOME is passed over, since the key's place would then depend on the
// current folder; HOME comes next, then the temporary folder.
std::filesystem::path PasswordVault::DefaultKeyFile() {
    fs::path base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = fs::path(h) / ".config";
    else
        base = fs::temp_directory_path();
    return base / "talvexio" / "profile.key";
}

bool PasswordVault::IsProtected(std::string_view stored) {
    return stored.substr(0, kPrefix.size()) == kPrefix;
}

// Tries at most two passes: one to find or make the key file, one to read what was made. Missing
// is returned only when create is false; with create true every failure is Unusable.
PasswordVault::KeyState PasswordVault::loadKey(bool create, std::string* error) const {
    // Only success is remembered. After a failure the next call looks at the file again, so a
    // corrected key file works without a restart.
    if (key_) return KeyState::Ok;
    using texts::WMsg;
    const std::string file = key_file_.string();
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return KeyState::Unusable;
    };
    auto failed = [&](std::string why) { return fail(Fill(WMsg::PrfKeyError, {file, why})); };
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Never through a link: the key is this user's own file.
        const int fd = ::open(key_file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st;
            // Something that opens but is no regular file has no errno of its own, so EISDIR
            // stands in to give the message a reason.
            const int serr = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EISDIR;
            if (serr != 0) {
                ::close(fd);
                return fail(Fill(WMsg::PrfKeyUnreadable, {file, reason(serr)}));
            }
            // Any permission for group or others refuses the key: 0644 & 077 is 044, so it is
            // reported with its mode, while 0600 passes.
            if ((st.st_mode & 077) != 0) {
                ::close(fd);
                char mode[8];
                std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
                return fail(Fill(WMsg::PrfKeyOpen, {file, mode}));
            }
            Key key{};
            // A file of the wrong size is not read, which leaves got at -1 and err at 0. Like a
            // short read, that is reported as damaged; only a failed read with an errno counts as
            // unreadable.
            ssize_t got = -1;
            int err = 0;
            if (st.st_size == static_cast<off_t>(key.size())) {
                got = ::read(fd, key.data(), key.size());
                err = errno;
            }
            ::close(fd);
            if (got != static_cast<ssize_t>(key.size())) {
                OPENSSL_cleanse(key.data(), key.size());
                if (got < 0 && err != 0)
                    return fail(Fill(WMsg::PrfKeyUnreadable, {file, reason(err)}));
                return fail(Fill(WMsg::PrfKeyDamaged, {file}));
            }
            key_ = key;
            OPENSSL_cleanse(key.data(), key.size());
            return KeyState::Ok;
        }
        // No key file (nor its folder): a key is made for sealing; opening has none.
        const int oerr = errno;
        const bool missing = oerr == ENOENT || oerr == ENOTDIR;
        if (missing && !create) {
            if (error) *error = Fill(WMsg::PrfKeyUnreadable, {file, reason(oerr)});
            return KeyState::Missing;
        }
        // A link at the key's path ends here too: O_NOFOLLOW makes open fail with ELOOP, which
        // does not count as missing, so no new key is made.
        if (!missing) return fail(Fill(WMsg::PrfKeyUnreadable, {file, reason(oerr)}));
        // A new key: written to a private temporary file, then linked in place, so two
        // programs starting at once end up with the same key.
        std::error_code ec;
        const fs::path folder = key_file_.parent_path();
        if (!fs::exists(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) return failed(ec.message());
            ::chmod(folder.c_str(), 0700);
        }
        Key fresh{};
        if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1)
            return failed("no random source");
        // The temporary file lies in the key's own folder because a hard link cannot cross file
        // systems. mkstemp creates it with mode 0600, which the linked key keeps and the
        // permission check above needs.
        std::string tmpl = (folder / ".profile.key.XXXXXX").string();
        const int tfd = ::mkstemp(tmpl.data());
        if (tfd < 0) return failed(reason(errno));
        // The bytes are flushed to disk before the key gets its final name, so that name is not
        // given to a file still waiting to be written.
        const bool written =
            ::write(tfd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) &&
            ::fsync(tfd) == 0;
        // Saved at once, because close and unlink may overwrite errno.
        const int werr = errno;
        ::close(tfd);
        OPENSSL_cleanse(fresh.data(), fresh.size());
        if (!written) {
            ::unlink(tmpl.c_str());
            return failed(reason(werr));
        }
        // Unlike rename, link fails when the name exists, so a key already in use is never
        // replaced. EEXIST therefore counts as success, and the next pass reads the other
        // program's key.
        const int linked = ::link(tmpl.c_str(), key_file_.c_str());
        const int lerr = errno;
        ::unlink(tmpl.c_str());
        if (linked != 0 && lerr != EEXIST) return failed(reason(lerr));
        // Read back what is now in place: ours, or the one another program made first.
    }
    // Reached only when the file was missing at both opens.
    return fail(Fill(WMsg::PrfKeyDamaged, {file}));
}

bool PasswordVault::Protect(std::string_view password, std::string* stored, std::string* error) {
    stored->clear();
    // An empty password is stored as an empty line and needs no key; Unprotect gives it back as
    // Plain.
    if (password.empty()) return true;
    if (loadKey(true, error) != KeyState::Ok) return false;
    const auto id = keyId(key_->data(), key_->size());
    // GCM must never use a nonce twice with one key, so each call draws a new one. Sealing the
    // same password again therefore gives a different text.
    unsigned char nonce[kNonceLen];
    if (RAND_bytes(nonce, sizeof nonce) != 1) {
        if (error)
            *error = Fill(texts::WMsg::PrfKeyError, {key_file_.string(), "no random source"});
        return false;
    }
    // GCM keeps the text's length and the tag follows it. A password of 8 bytes gives 4 + 12 + 8 +
    // 16 = 40 bytes, or 85 characters with the prefix and hex digits.
    std::vector<unsigned char> sealed(password.size() + kTagLen);
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    int len = 0, fin = 0;
    // The prefix and key id are bound in as associated data.
    std::string aad(kPrefix);
    aad.append(reinterpret_cast<const char*>(id.data()), id.size());
    // The order matters: the nonce length is set before the nonce, the associated data (null
    // output) goes in before the text, and the tag exists only after the final step.
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key_->data(), nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len,
                          reinterpret_cast<const unsigned char*>(aad.data()),
                          static_cast<int>(aad.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), sealed.data(), &len,
                          reinterpret_cast<const unsigned char*>(password.data()),
                          static_cast<int>(password.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), sealed.data() + len, &fin) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen,
                            sealed.data() + password.size()) == 1;
    if (!ok) {
        if (error) *error = Fill(texts::WMsg::PrfKeyError, {key_file_.string(), "cipher failure"});
        return false;
    }
    *stored = std::string(kPrefix) + hex(id.data(), id.size()) + hex(nonce, sizeof nonce) +
              hex(sealed.data(), sealed.size());
    OPENSSL_cleanse(sealed.data(), sealed.size());
    return true;
}

PasswordVault::Opened PasswordVault::Unprotect(std::string_view stored, std::string* password,
                                               std::string* key_problem) const {
    password->clear();
    if (!IsProtected(stored)) {
        *password = std::string(stored);
        return Opened::Plain;
    }
    std::vector<unsigned char> raw;
    // The smallest sealed form is 4 + 12 + 16 = 32 bytes, 64 hex digits; this bound also keeps
    // text_len below from wrapping under zero.
    if (!unhex(stored.substr(kPrefix.size()), &raw) || raw.size() < kIdLen + kNonceLen + kTagLen)
        return Opened::Damaged;
    // No key at all: it was sealed elsewhere. A key that is there but unusable is its own fault.
    switch (loadKey(false, key_problem)) {
        case KeyState::Ok:
            break;
        case KeyState::Missing:
            // loadKey has already written a message for the missing file; it is cleared because
            // the result OtherKey says enough.
            if (key_problem) key_problem->clear();
            return Opened::OtherKey;
        case KeyState::Unusable:
            return Opened::KeyUnusable;
    }
    const auto id = keyId(key_->data(), key_->size());
    // Compared before decrypting, because a wrong key would also fail the tag check and look like
    // damage.
    if (std::memcmp(raw.data(), id.data(), kIdLen) != 0) return Opened::OtherKey;
    const unsigned char* nonce = raw.data() + kIdLen;
    const unsigned char* sealed = nonce + kNonceLen;
    const size_t text_len = raw.size() - kIdLen - kNonceLen - kTagLen;
    std::vector<unsigned char> tag(sealed + text_len, sealed + text_len + kTagLen);
    // Must be built from the same bytes as in Protect, or the tag check fails for every password.
    std::string aad(kPrefix);
    aad.append(reinterpret_cast<const char*>(raw.data()), kIdLen);
    std::string plain(text_len, '\0');
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    int len = 0, fin = 0;
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key_->data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                          reinterpret_cast<const unsigned char*>(aad.data()),
                          static_cast<int>(aad.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, sealed,
                          static_cast<int>(text_len)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len,
                            &fin) == 1;
    // The text is decrypted before the tag is checked in the final step. On failure those bytes
    // cannot be relied on, so they are wiped and password stays empty.
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return Opened::Damaged;
    }
    *password = std::move(plain);
    return Opened::Opened;
}

}  // namespace profiles
