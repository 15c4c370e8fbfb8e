/// The tables of the statistics database. Names and declared types are a file format: other programs read them.
#pragma once

namespace DbWriter {

/// Builds schema version 1 from nothing. It drops what is there, so it is run on new files only.
extern const char* const StatsSchema;

}  // namespace DbWriter
