#include "orvmotion/System.h"

#include "link/AdsConnection.h"

namespace Orvane::Motion {

// Every query answers from the process-wide link, so one made before SetAddress sees its
// defaults (not connected, no error, no emergency) and causes no traffic.

System& System::GetInstance() {
    static System instance;
    return instance;
}

void System::SetAddress(unsigned char* const address) {
    AdsConnection::GetInstance().SetAddress(address);
}

System::ErrorCode System::GetCurrentErrorCode() {
    return static_cast<ErrorCode>(AdsConnection::GetInstance().GetCurrentErrorCode());
}

bool System::IsConnected() {
    return AdsConnection::GetInstance().IsConnected();
}

bool System::IsEmergencyAsserted() {
    return AdsConnection::GetInstance().IsEmergencyAsserted();
}

bool System::IsError() {
    return AdsConnection::GetInstance().IsError();
}

}  // namespace Orvane::Motion
