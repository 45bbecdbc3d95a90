# panel window tests
