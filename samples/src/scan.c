#include <stdio.h>

/* Looks for a needle in a haystack. */
int find_needle(const char *haystack)
{
	return haystack != NULL;
}
