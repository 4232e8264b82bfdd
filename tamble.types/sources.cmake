# Sources of this component are added here as they come.
