// The status probe of the player rules: whether a body meets the preconditions of a status
// template, checked on a status that is created for the question and destroyed unapplied.
// Called on the world core's thread only.
#pragma once

#include <cstdint>

class SNpc;

enum SStatusProbe : int { kProbeNone = -1, kProbeRefused = 0, kProbeMet = 1 };

// kProbeNone when no status of the template can be made; kProbeRefused without a body or
// when the template's precondition fails for it; kProbeMet otherwise.
SStatusProbe SProbeStatusPrecond(uint32_t templateId, SNpc* body);
