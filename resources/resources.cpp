// The bundle's files are compiled in as Qt resources; this library carries them.
