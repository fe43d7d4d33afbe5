#pragma once

// Everything an application needs: include this and link orvmotion.

#include "orvmotion/AdsException.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/ErrorLogPath.h"
#include "orvmotion/Export.h"
#include "orvmotion/IO.h"
#include "orvmotion/ParameterFields.h"
#include "orvmotion/ParameterRules.h"
#include "orvmotion/PowerMeter.h"
#include "orvmotion/Profile.h"
#include "orvmotion/ProfileData.h"
#include "orvmotion/Recording.h"
#include "orvmotion/StatusFrame.h"
#include "orvmotion/System.h"
#include "orvmotion/Version.h"
#include "orvmotion/Wait.h"
