#pragma once

// Every persistent record type of the store.

#include "model/Advising.h"
#include "model/Catalog.h"
#include "model/CourseRecords.h"
#include "model/Interaction.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/ProgramSOP.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
