#pragma once
// One character in capitals, by the Unicode rules of the system (any script,
// not only ASCII), for comparing names the way Windows tells them apart.
// Free of Qt, so the stand-in archiver shares it with the core. A character
// without a capital comes back as it is.
char32_t upperCase(char32_t c);
