#include "navbuild/zor_navmeshparameter.h"

void SNavMeshParameter::Reset() {
    cellSize = 0.16f;
    cellHeight = 0.16f;
    agentHeight = 1.8f;
    agentRadius = 0.4f;
    agentMaxClimb = 0.32f;
    brickSize = 0.32f;
    cubeSize = 16.0f;
}
