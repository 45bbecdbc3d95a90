# target editor sources
