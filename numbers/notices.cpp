#include "numbers/notices.h"

Notices::~Notices() = default;
