# panel window sources
