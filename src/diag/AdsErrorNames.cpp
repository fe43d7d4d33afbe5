/*
 * Turns ADS error codes and state numbers into readable text. The short name and the full
 * description of an error both come from one constant table, searched by code, while states index
 * a list of their own. Nothing here changes shared data, so calls from several threads do not
 * disturb each other.
 */
#include <array>
#include <cstdio>

#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

namespace {

// Both pointers refer to string literals, which last as long as the process. The table's size is
// written out: an extra entry without a larger count fails to compile, while a count set too high
// leaves entries with null names.
struct NamedCode {
    long code;
    const char* name;
    const char* text;
};

// The router and device codes a client of this library meets, and the transport's own.
constexpr std::array<NamedCode, 41> kAdsErrors{{
    {0x0, "NoError", "no error"},
    {0x1, "InternalError", "internal error"},
    {0x6, "TargetPortNotFound", "target port not found (no ADS server on that AMS port)"},
    {0x7, "TargetMachineNotFound", "target machine not found (no route to that Net ID)"},
    {0xE, "InvalidAmsLength", "invalid AMS length"},
    {0x19, "NoMemory", "no memory"},
    {0x1A, "TcpSend", "TCP send error (the connection broke)"},
    {0x1B, "HostUnreachable", "host unreachable (no TCP connection could be made)"},
    {0x700, "DeviceError", "general device error"},
    {0x701, "ServiceNotSupported", "service not supported"},
    {0x702, "InvalidIndexGroup", "invalid index group"},
    {0x703, "InvalidIndexOffset", "invalid index offset"},
    {0x704, "InvalidAccess", "reading or writing not permitted"},
    {0x705, "InvalidSize", "parameter size not correct"},
    {0x706, "InvalidData", "invalid data"},
    {0x707, "NotReady", "device not ready"},
    {0x708, "Busy", "device busy"},
    {0x710, "SymbolNotFound", "symbol not found"},
    {0x711, "SymbolVersionInvalid", "symbol version invalid (after an online change)"},
    {0x719, "DeviceTimeout", "device timeout"},
    {0x722, "SymbolNotActive", "symbol not active"},
    {0x741, "ClientInvalidParameter", "client: invalid parameter"},
    {0x745, "ClientTimeout", "client: timeout, no answer in time"},
    {0x748, "PortNotOpen", "client: ADS port not open"},
    {0x749, "NoAmsAddress", "client: no AMS address"},
    {0x754, "InvalidResponse", "client: invalid response received"},
    {0x1601, "SecureHandshake", "secure ADS: the TLS handshake failed"},
    {0x1602, "SecurePskRejected", "secure ADS: the controller refused the pre-shared key"},
    {0x1603, "SecureCertificateUntrusted",
     "secure ADS: the controller's certificate is not signed by the CA"},
    {0x1604, "SecureCertificateExpired",
     "secure ADS: the controller's certificate has expired or is not yet valid"},
    {0x1605, "SecureFingerprintMismatch",
     "secure ADS: the controller's certificate is not the pinned one"},
    {0x1606, "SecureCommonNameMismatch",
     "secure ADS: the controller's certificate has another common name"},
    {0x1607, "SecureConnectInfoMalformed",
     "secure ADS: the controller's connect answer is malformed"},
    {0x1608, "SecureConnectInfoVersion",
     "secure ADS: the controller does not speak this connect message version"},
    {0x1609, "SecureOurCommonName",
     "secure ADS: the controller says our certificate's common name does not match its route"},
    {0x160A, "SecureUnknownCertificate",
     "secure ADS: the controller does not know our certificate"},
    {0x160B, "SecureUnknownUser", "secure ADS: the controller does not know the route user"},
    {0x160C, "SecureAmsNotAllowed",
     "secure ADS: the controller does not allow AMS for our Net ID (no route)"},
    {0x160D, "SecureSecretFile", "secure ADS: a key, password or certificate file cannot be used"},
    {0x160E, "SecureNotBuilt", "secure ADS is not part of this build"},
    {0x160F, "SecureTimeout", "secure ADS: no handshake or connect answer within the timeout"},
}};

// Scans from the front, so the first entry would win if a code were listed twice. An unlisted code
// gives null, which callers must test before using the entry.
const NamedCode* Find(long code) {
    for (const NamedCode& entry : kAdsErrors) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

std::string Hex(long code) {
    char text[32];
    // Upper-case digits without padding: 1861 becomes 0x745. The cast matches %lX and makes a
    // negative code print as its unsigned bit pattern. Even a 64-bit value needs just 19
    // characters with prefix and terminator, well within the buffer.
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(code));
    return text;
}

}  // namespace

std::string AdsErrorName(long code) {
    const NamedCode* entry = Find(code);
    // An unlisted code gives an empty string, which differs from code 0, whose name is NoError.
    return entry ? entry->name : "";
}

std::string DescribeAdsError(long code) {
    const NamedCode* entry = Find(code);
    // Keeps the number visible when no name is known: 0x123 gives "ADS error 0x123".
    if (!entry) return "ADS error " + Hex(code);
    // For 0x745 this gives "ClientTimeout (0x745): client: timeout, no answer in time".
    return std::string(entry->name) + " (" + Hex(code) + "): " + entry->text;
}

std::string AdsStateName(unsigned short adsState) {
    // The position is the state number, so the order must not change: 5 is Run, 15 is Config.
    static constexpr std::array<const char*, 17> kNames{
        "Invalid",  "Idle",       "Reset",      "Init",         "Start",     "Run",
        "Stop",     "SaveConfig", "LoadConfig", "PowerFailure", "PowerGood", "Error",
        "Shutdown", "Suspend",    "Resume",     "Config",       "Reconfig"};
    // The last name sits at 16, so 17 and above give an empty string instead of reading past the
    // list.
    return adsState < kNames.size() ? kNames[adsState] : "";
}

}  // namespace Orvane::Motion::Diagnostics
