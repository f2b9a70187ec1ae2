#pragma once

#include "model/Enums.h"

#include <QStringView>

// The campus named in free text such as a student's location; never fails. The text is
// lower-cased (not trimmed). "quellby" and then "marrisford" match anywhere, even inside a longer
// word; "tovanne", "sarnholt" and "online" then match only as whole words (no letter, digit or
// underscore on either side); otherwise Campus::unknown. A text naming two campuses gives the one
// tested first ("Quellby / Marrisford" is Quellby, "Online (Marrisford)" is Marrisford).
Campus inferCampus(QStringView text);
