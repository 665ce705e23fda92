/*
 * Holds one borrowed reporter pointer; installing another replaces it, and null uninstalls it.
 */
#include "game/analytics/AdEventReporter.h"

namespace game::analytics {

namespace {
IAdEventReporter* s_reporter = nullptr;
}

IAdEventReporter* CurrentAdEventReporter() { return s_reporter; }
void SetAdEventReporter(IAdEventReporter* reporter) { s_reporter = reporter; }

}  // namespace game::analytics
