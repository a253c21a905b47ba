#include "app/ViewerProgram.h"

int main(int argc, char** argv)
{
	return ostra::viewer::RunViewerProgram(argc, argv);
}
