# target editor tests
