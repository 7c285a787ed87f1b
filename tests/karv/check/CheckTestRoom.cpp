// check_testroom: the content check on the test room, as a room's game runs it with --check-content.
#include <iostream>

#include "karv/check/ContentCheck.h"

int main() { return Karv::ContentCheck::RunRegistered(std::cout, std::cerr); }
