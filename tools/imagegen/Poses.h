#pragma once

#include "Pictogram.h"

#include <QHash>
#include <QString>

// The pose of every exercise picture, by image name.
QHash<QString, Pose> exercisePoses();

// The figure of the picture shown while the catalogue is imported.
Pose splashPose();
