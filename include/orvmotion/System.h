#pragma once

// The connection as a whole: the application gives the controller's AMS Net ID once and
// asks whether the link is connected, which system error is present and whether the
// emergency stop is asserted. One instance per process; every call is thread-safe and none
// raises.

#include "orvmotion/Export.h"

namespace Orvane::Motion {

class ORVMOTION_API System {
  public:
    // The system error present: the first of the flags below that is set.
    enum ErrorCode {
        NoError = 0,
        ConnectionLostError = 1,  // logged as "Connection lost."
        VersionCheckError = 2,    // controller below 1.0.14; logged as "Version check error."
    };

    // The one instance of the process, created on first use. No traffic.
    static System& GetInstance();

    // Copies the 6-byte Net ID (dotted order) and starts connecting in the background.
    // Returns at once. A later call switches the one supervisor to the new address.
    void SetAddress(unsigned char* const address);

    // 1 while the connection is lost, else 2 after a version error, else 0. No traffic.
    ErrorCode GetCurrentErrorCode();
    // The link's connected flag. No traffic.
    bool IsConnected();
    // Refreshes the status when older than the poll period, then the emergency flag.
    bool IsEmergencyAsserted();
    // True when any system error flag is set. No traffic.
    bool IsError();

    System(const System&) = delete;
    System& operator=(const System&) = delete;

  private:
    System() = default;
    ~System() = default;
};

}  // namespace Orvane::Motion
