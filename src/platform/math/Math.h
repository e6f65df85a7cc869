#pragma once

// Every math type of the platform.
#include "platform/math/Color.h"
#include "platform/math/InvalidOperation.h"
#include "platform/math/Mat4.h"
#include "platform/math/MathUtil.h"
#include "platform/math/OrthoProjection.h"
#include "platform/math/Plane.h"
#include "platform/math/Quat.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"
