#pragma once
// The page's side of closing the window: "POST /api/window/unsaved" ({"unsaved": bool}),
// "POST /api/window/wait-close" (held until the window asks; answers {"close": bool}) and
// "POST /api/window/close-answer" ({"close": bool}).
#include "service.h"
#include "window_close.h"

namespace orv {

void registerWindowCloseRoutes(Service& service, WindowClose& windowClose);

}  // namespace orv
