/*
 * Passes the error log path to and from the process-wide link, which holds it.
 */
#include "orvmotion/ErrorLogPath.h"

#include "link/AdsConnection.h"

namespace Orvane::Motion {

void SetErrorLogPath(const std::string& path) {
    AdsConnection::GetInstance().SetErrorLogPath(path);
}

std::string GetErrorLogPath() {
    return AdsConnection::GetInstance().GetErrorLogPath();
}

}  // namespace Orvane::Motion
