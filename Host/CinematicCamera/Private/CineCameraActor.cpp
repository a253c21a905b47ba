#include "CineCameraActor.h"

ACineCameraActor::ACineCameraActor() : ACameraActor(UCineCameraComponent::StaticClass()) {}

ACineCameraActor::~ACineCameraActor() = default;
