#pragma once

// The fifteen record tables of the backup bundle besides "students.csv", in dependency order:
// every link column names records of an earlier table (or students), so that an apply in this
// order finds every record a row links to. The order is also the order of export and preview.
//
//  1 partners.csv              6 matters.csv             11 audit_adjustments.csv
//  2 partner_contacts.csv      7 matter_events.csv       12 planned_terms.csv
//  3 catalog_courses.csv       8 tasks.csv               13 leave_periods.csv
//  4 course_offerings.csv      9 course_attempts.csv     14 placement_plans.csv
//  5 requirement_groups.csv   10 interactions.csv        15 practicum_placements.csv

#include "exchange/BundleTable.h"

#include <memory>
#include <vector>

// Built once on first use, shared, never changed.
const std::vector<std::unique_ptr<BundleTableProtocol>>& backupTableList();
