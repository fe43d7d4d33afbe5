// OpenSSL from the system; the Windows build has none (StationCertificateWindows.cpp).

#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "StationCertificate.h"
#include "ToolError.h"

namespace OrvTool {

namespace {

// One deleter serves each OpenSSL type held here: unique_ptr calls it with the pointer and
// overload resolution picks the matching free function. A further type put into Owned needs its
// own overload, or the code does not compile.
struct Free {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(BIGNUM* number) const { BN_free(number); }
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

// The longest common name a certificate may carry.
constexpr std::size_t kMaxCommonName = 64;

// Reports the oldest error in this thread's OpenSSL queue, then empties the queue so that
// leftovers cannot be taken for the reason of a later failure. With an empty queue, or a code that
// has no text, the message is `what` alone.
ToolError OpenSslFailure(const std::string& what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    return ToolError(kExitRefused, "CertificateFailed",
                     what + (reason != nullptr ? std::string(": ") + reason : std::string()));
}

// A positive random serial number of 127 bits.
bool SetRandomSerial(X509* certificate) {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return false;
    // BN_bin2bn reads big-endian, so bytes[0] holds the most significant bits; a first byte of
    // 0xFF becomes 0x7F. With the top bit clear the DER integer fits in 16 octets, without a
    // leading zero octet to keep it positive.
    bytes[0] &= 0x7F;
    const Owned<BIGNUM> serial(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    // Writes into the serial number that the certificate already owns, so there is nothing further
    // to free; null means the conversion failed.
    return serial &&
           BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)) != nullptr;
}

// A station's certificate is an end entity that authenticates a TLS client.
bool AddExtensions(X509* certificate) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate because it signs itself. The "hash" key
    // identifier below is computed from the subject's public key, so the key must be set before
    // this function runs.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {
        {NID_basic_constraints, "critical,CA:FALSE"},
        {NID_key_usage, "critical,digitalSignature"},
        {NID_ext_key_usage, "clientAuth"},
        {NID_subject_key_identifier, "hash"},
    };
    for (const auto& [nid, value] : extensions) {
        const Owned<X509_EXTENSION> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
        // X509_add_ext stores a copy, which is why the extension is still freed here; -1 appends
        // it after those already present.
        if (!extension || X509_add_ext(certificate, extension.get(), -1) != 1) return false;
    }
    return true;
}

std::string ThisComputerName() {
    // The last byte is never offered to gethostname and stays zero, so the text is terminated even
    // if a long name was cut off. A failure gives an empty name, which MakeStationCertificate then
    // rejects.
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) return "";
    return name.data();
}

// Signing comes last because the signature covers the other fields: anything changed after
// X509_sign would make it invalid.
Owned<X509> SelfSigned(EVP_PKEY* key, const StationCertificateRequest& request) {
    Owned<X509> certificate(X509_new());
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions. The
    // validity runs from now to `days` days from now.
    if (!certificate || X509_set_version(certificate.get(), 2) != 1 ||
        !SetRandomSerial(certificate.get()) ||
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0) == nullptr ||
        X509_time_adj_ex(X509_getm_notAfter(certificate.get()), request.days, 0, nullptr) ==
            nullptr ||
        X509_set_pubkey(certificate.get(), key) != 1) {
        throw OpenSslFailure("cannot make the certificate");
    }
    // This points into the certificate and is not freed here; adding the entry changes the subject
    // in place. Copying the same name to the issuer afterwards makes the certificate self-issued,
    // so the entry must come first.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    const auto* commonName = reinterpret_cast<const unsigned char*>(request.commonName.c_str());
    // The first -1 makes OpenSSL measure the name up to its terminating zero. X509_sign returns
    // the signature's size, so success is any positive value and not just 1.
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, commonName, -1, -1, 0) != 1 ||
        X509_set_issuer_name(certificate.get(), name) != 1 || !AddExtensions(certificate.get()) ||
        X509_sign(certificate.get(), key, EVP_sha256()) <= 0) {
        throw OpenSslFailure("cannot sign the certificate");
    }
    return certificate;
}

std::string Fingerprint(X509* certificate) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    X509_digest(certificate, EVP_sha256(), digest.data(), &size);
    // The format applies to each byte and the colon goes between them: bytes 0xAB, 0x0C give
    // "AB:0C". The 32 bytes of SHA-256 make 95 characters.
    return fmt::format("{:02X}", fmt::join(digest.begin(), digest.begin() + size, ":"));
}

// A file made here, never one that was there (nor a link's target).
class NewFile {
  public:
    NewFile(const std::string& path, mode_t mode) : path_(path) {
        descriptor_ =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // O_EXCL makes the check for an existing file and the creation one step. Throwing from the
        // constructor means the destructor does not run, so a file that was there before is not
        // unlinked.
        if (descriptor_ < 0) {
            throw ToolError(kExitUsage, errno == EEXIST ? "FileExists" : "CannotWrite",
                            errno == EEXIST
                                ? "'" + path +
                                      "' exists already: nothing is written "
                                      "over it (remove it or name another "
                                      "file)"
                                : "cannot make '" + path + "': " + std::strerror(errno));
        }
        ::fchmod(descriptor_, mode);  // the exact mode, whatever the umask
    }
    // Unless Keep was called, the file is removed again; this is how an exception between creation
    // and Keep leaves nothing behind.
    ~NewFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (!kept_) ::unlink(path_.c_str());
    }
    // A copy would close the same descriptor twice and could unlink a file that the other object
    // had kept.
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // The data pointer refers to the BIO's own buffer, so the BIO must outlive the call. The loop
    // goes on after a partial write; an interrupted write is retried, while a result of 0 counts
    // as a failure so that the loop cannot spin.
    void Write(BIO* text) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(text, &data);
        for (long written = 0; written < size;) {
            const ssize_t wrote =
                ::write(descriptor_, data + written, static_cast<std::size_t>(size - written));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) {
                throw ToolError(kExitUsage, "CannotWrite",
                                "cannot write '" + path_ + "': " + std::strerror(errno));
            }
            written += wrote;
        }
        // Errors that the system holds back until the data reaches the disk show up here, while
        // the file can still be removed.
        if (::fsync(descriptor_) != 0) {
            throw ToolError(kExitUsage, "CannotWrite",
                            "cannot write '" + path_ + "': " + std::strerror(errno));
        }
    }
    void Keep() { kept_ = true; }

  private:
    std::string path_;
    int descriptor_ = -1;
    bool kept_ = false;
};

}  // namespace

// The input checks, key, certificate and PEM text all come before the first file is opened, so a
// failure in any of them touches no path.
StationCertificate MakeStationCertificate(const StationCertificateRequest& given) {
    StationCertificateRequest request = given;
    if (request.commonName.empty()) request.commonName = ThisComputerName();
    if (request.commonName.empty() || request.commonName.size() > kMaxCommonName) {
        throw UsageError("the common name must have 1 to 64 characters");
    }
    if (request.days < 1) throw UsageError("--days must be at least 1");
    const Owned<EVP_PKEY> key(EVP_EC_gen("P-256"));
    if (!key) throw OpenSslFailure("cannot make a P-256 key");
    const Owned<X509> certificate = SelfSigned(key.get(), request);

    // The key's text lives in memory that is wiped when it is freed.
    const Owned<BIO> keyText(BIO_new(BIO_s_secmem()));
    const Owned<BIO> certificateText(BIO_new(BIO_s_mem()));
    if (!keyText || !certificateText ||
        PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
            1 ||
        PEM_write_bio_X509(certificateText.get(), certificate.get()) != 1) {
        throw OpenSslFailure("cannot write the key and certificate as PEM");
    }
    // Both files are created before either is written. If the key file exists already, its
    // constructor throws and the new certificate file is removed on the way out; the same happens
    // when both paths name one file.
    NewFile certificateFile(request.certificateFile, 0644);
    NewFile keyFile(request.keyFile, 0600);
    certificateFile.Write(certificateText.get());
    keyFile.Write(keyText.get());
    // Kept only once both writes have succeeded, so a failed key write does not leave a
    // certificate without its key.
    certificateFile.Keep();
    keyFile.Keep();
    return {request.commonName, Fingerprint(certificate.get())};
}

}  // namespace OrvTool
