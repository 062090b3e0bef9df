// A renderer whose 3D and texture operations do nothing, for tests of the shared renderer
// services and of modes that run without a display.
#pragma once

#include "engine2d/render/HeadlessRenderer.h"

class CStubRenderer : public CHeadlessRenderer {};
