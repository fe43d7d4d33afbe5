/*
 * Brackets a frame on the process-wide link; an object ends only the frame it began itself.
 */
#include "orvmotion/StatusFrame.h"

#include "link/AdsConnection.h"

namespace Orvane::Motion {

StatusFrame::StatusFrame() : outermost_(AdsConnection::GetInstance().BeginFrame()) {}

StatusFrame::~StatusFrame() {
    if (outermost_) AdsConnection::GetInstance().EndFrame();
}

}  // namespace Orvane::Motion
