/*
 * Turns a time limit into a fixed steady-clock deadline, paired with a client-gone check.
 */
#include "common/request_context.h"

#include "common/connections.h"

namespace orv {

RequestContext contextWithTimeout(std::chrono::milliseconds limit) {
  return {std::chrono::steady_clock::now() + limit, clientGone};
}

}  // namespace orv
